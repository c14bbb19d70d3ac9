CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : EndMacro : CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = #False : Macro InitializeStructure(a, b) : EndMacro : CompilerEndIf : IncludeFile "include_twice\a_QBLX_INCLUDE.pbi"
IncludeFile "include_twice\b_QBLX_INCLUDE.pbi" ; b includes a again
*c.Counter = Counter_QBLX_NewObject()
