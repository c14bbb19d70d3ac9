XIncludeFile #PB_Compiler_FilePath + "include_constants/lib/Box.pbi"
IncludePath #PB_Compiler_FilePath + "include_constants/lib"
XIncludeFile "Box.pbi" : IncludeFile "Lid.pbi"
*b.Box = NewObject.Box()
