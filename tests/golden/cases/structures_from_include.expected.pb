CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : EndMacro : CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = #False : Macro InitializeStructure(a, b) : EndMacro : CompilerEndIf : ; Structures of an include file type the main code's elements
XIncludeFile "structures_from_include\garage_QBLX_INCLUDE.pbi"
Dim bays.Bay(3)
bays(2)\car\Honk(bays(2)\car)
With bays(1)
  \car\Honk(bays(1)\car, 2)
EndWith
