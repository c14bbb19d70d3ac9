CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : EndMacro : CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = #False : Macro InitializeStructure(a, b) : EndMacro : CompilerEndIf : XIncludeFile #PB_Compiler_FilePath + "include_constants/lib/Box_QBLX_INCLUDE.pbi"
IncludePath #PB_Compiler_FilePath + "include_constants/lib"
XIncludeFile "Box_QBLX_INCLUDE.pbi" : IncludeFile "Lid_QBLX_INCLUDE.pbi"
*b.Box = Box_QBLX_NewObject()
