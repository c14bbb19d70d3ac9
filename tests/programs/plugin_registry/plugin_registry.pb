; Plugin registry: plugins kept by name in a map of entries
EnableExplicit

Class Plugin
  Protect calls.i
  Public Abstract.s Run(input$)
  Public Method.i Runs()
    MethodReturn This\calls
  EndMethod
EndClass

Class Upper Extends Plugin
  Public Method.s Run(input$)
    This\calls + 1
    MethodReturn UCase(input$)
  EndMethod
EndClass

Class Reverse Extends Plugin
  Public Method.s Run(input$)
    Protected out$, i
    This\calls + 1
    For i = Len(input$) To 1 Step -1
      out$ + Mid(input$, i, 1)
    Next
    MethodReturn out$
  EndMethod
EndClass

Structure Entry
  *plugin.Plugin
  enabled.i
EndStructure

NewMap registry.Entry()

Procedure Register(Map registry.Entry(), name$, *p.Plugin)
  registry(name$)\plugin = *p
  registry(name$)\enabled = #True
EndProcedure

Register(registry(), "upper", NewObject.Upper())
Register(registry(), "reverse", NewObject.Reverse())

Debug registry("upper")\plugin\Run("hello")
Debug registry("reverse")\plugin\Run("stressed")
Debug registry("upper")\plugin\Run(registry("reverse")\plugin\Run("abc"))

registry("reverse")\enabled = #False
Define name$
ForEach registry()
  name$ = MapKey(registry())
  If registry()\enabled
    Debug name$ + " ran " + Str(registry()\plugin\Runs()) + " times"
  Else
    Debug name$ + " is off after " + Str(registry()\plugin\Runs()) + " runs"
  EndIf
Next

registry("upper")\plugin = FreeObject
registry("reverse")\plugin = FreeObject
Debug registry("upper")\plugin
