CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : EndMacro : CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = #False : Macro InitializeStructure(a, b) : EndMacro : CompilerEndIf : ; Main program
IncludeFile "include_tree\lib\a_QBLX_INCLUDE.pbi"
*a.Animal = Animal_QBLX_NewObject("Rex")
*a\Speak(*a)
*a = *a\QBLX_FreeObject(*a)
