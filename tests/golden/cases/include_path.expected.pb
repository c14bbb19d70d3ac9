CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : EndMacro : CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = #False : Macro InitializeStructure(a, b) : EndMacro : CompilerEndIf : IncludePath "include_path\sub\"
IncludeFile "a_QBLX_INCLUDE.pbi"
; Constant = #Extra = extra.pbi
IncludeFile #Extra ; named through a constant only
