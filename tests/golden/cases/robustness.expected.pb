CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : EndMacro : CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = #False : Macro InitializeStructure(a, b) : EndMacro : CompilerEndIf : EndClass
Structure
Method
Prototype Broken_Fine(*This) : Declare Broken_Fine(*This) : Structure Broken
  Procedure (
  Procedure Broken_Fine(*This.Broken)) (x)
  Parent\
  x = .

.
*a = ((( 
\ \ \(
Broken_QBLX_NewObject(((
Prototype Never_Stop(*This) : Declare Never_Stop(*This) : Structure Never
   Procedure Never_Stop(*This.Never)
