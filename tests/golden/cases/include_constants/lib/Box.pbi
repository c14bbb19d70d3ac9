XIncludeFile #PB_Compiler_FilePath + "Lid.pbi"
Class Box
  Method Open()
  EndMethod
EndClass
