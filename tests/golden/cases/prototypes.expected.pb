CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : EndMacro : CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = #False : Macro InitializeStructure(a, b) : EndMacro : CompilerEndIf : Prototype.i CompareFunc(a.i, b.i)
Prototype.i Sorter_Compare(a.i, b.i) : Declare.i Sorter_Compare(a.i, b.i) : Prototype Sorter_Sort(*This, *list) : Declare Sorter_Sort(*This, *list) : Prototype Sorter_QBLX_FreeObject(*This) : Declare Sorter_QBLX_FreeObject(*This) : Structure Sorter
   
  
    
    
  
   Compare.Sorter_Compare : Protect_Depth.i : *Protect_Next.Sorter : Sort.Sorter_Sort : Privat_Sorter_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Sorter_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Sorter_QBLX_NewObject() : Protected *NewObject.Sorter = AllocateMemory(SizeOf(Sorter)) : InitializeStructure(*NewObject, Sorter) : *NewObject\Sort=@Sorter_Sort() : *NewObject\QBLX_FreeObject=@Sorter_QBLX_FreeObject() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure Sorter_Sort(*This.Sorter, *list.Sorter)
    If *This\Compare(1, 2) > 0
      *This\Protect_Depth + 1
    EndIf
  EndProcedure
  DisableDebugger : Procedure Sorter_QBLX_FreeObject(*This.Sorter) : ClearStructure(*This, Sorter) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
*s.Sorter = Sorter_QBLX_NewObject()
*s\Compare = @MyCompare()
Debug *s\Compare(3, 4)
*s\Sort(*s, *s)
Prototype C_P(List l.s()) : Declare C_P(List l.s()) : Prototype C_M(*This) : Declare C_M(*This) : Prototype C_QBLX_FreeObject(*This) : Declare C_QBLX_FreeObject(*This) : Structure C
  
  
  Array Privat_C_a.l : Privat_C_P.C_P : Privat_C_M.C_M : Privat_C_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.C_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure C_QBLX_NewObject() : Protected *NewObject.C = AllocateMemory(SizeOf(C)) : InitializeStructure(*NewObject, C) : *NewObject\Privat_C_M=@C_M() : *NewObject\QBLX_FreeObject=@C_QBLX_FreeObject() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure C_M(*This.C)
  EndProcedure
  DisableDebugger : Procedure C_QBLX_FreeObject(*This.C) : ClearStructure(*This, C) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
