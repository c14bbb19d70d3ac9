CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : EndMacro : CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = #False : Macro InitializeStructure(a, b) : EndMacro : CompilerEndIf : Prototype.s Box_Show(*This) : Declare.s Box_Show(*This) : Prototype Box_Hide(*This) : Declare Box_Hide(*This) : Prototype Box_QBLX_FreeObject(*This) : Declare Box_QBLX_FreeObject(*This) : Structure Box
  
    Show.Box_Show : Array cells.i(4) : Privat_Box_Hide.Box_Hide : Privat_Box_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Box_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Box_QBLX_NewObject() : Protected *NewObject.Box = AllocateMemory(SizeOf(Box)) : InitializeStructure(*NewObject, Box) : *NewObject\Show=@Box_Show() : *NewObject\Privat_Box_Hide=@Box_Hide() : *NewObject\QBLX_FreeObject=@Box_QBLX_FreeObject() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure.s Box_Show(*This.Box)
      ProcedureReturn "box"
    EndProcedure
    
  
   Procedure Box_Hide(*This.Box)
  EndProcedure
  DisableDebugger : Procedure Box_QBLX_FreeObject(*This.Box) : ClearStructure(*This, Box) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
Prototype Lid_QBLX_FreeObject(*This) : Declare Lid_QBLX_FreeObject(*This) : Structure Lid
  
    
  
  Hide.i : Privat_Lid_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Lid_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Lid_QBLX_NewObject() : Protected *NewObject.Lid = AllocateMemory(SizeOf(Lid)) : InitializeStructure(*NewObject, Lid) : *NewObject\QBLX_FreeObject=@Lid_QBLX_FreeObject() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : DisableDebugger : Procedure Lid_QBLX_FreeObject(*This.Lid) : ClearStructure(*This, Lid) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
Macro Make(cls, v) : v = cls#_QBLX_NewObject() : EndMacro
Macro Show(obj)
  Debug obj\Show(obj)
  Debug obj\Show(obj)
  Debug obj\cells(1)
  obj\QueryInterface(0, 0)
  obj\Hide()
EndMacro
Macro Other(cls) : Debug cls#_QBLX_NewObject() : EndMacro
*b.Box
Make(Box, *b)
Show(*b)
