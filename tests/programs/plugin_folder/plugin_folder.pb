; Plugins kept in a folder of their own, found through IncludePath
EnableExplicit

IncludePath #PB_Compiler_FilePath + "plugins"
XIncludeFile "Plugin.pbi"
XIncludeFile "Upper.pbi"
XIncludeFile "Reverse.pbi"
IncludePath ""

NewList *chain.Plugin()
AddElement(*chain()) : *chain() = NewObject.Upper()
AddElement(*chain()) : *chain() = NewObject.Reverse()

Procedure.s RunChain(List *chain.Plugin(), text.s)
  Protected *p.Plugin
  ForEach *chain()
    *p = *chain()
    text = *p\Apply(text)
    Debug *p\Name() + " -> " + text
  Next
  ProcedureReturn text
EndProcedure

Debug RunChain(*chain(), "plugins")
Define *p.Plugin
ForEach *chain()
  *p = *chain()
  *p = FreeObject
Next
