CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : EndMacro : CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = #False : Macro InitializeStructure(a, b) : EndMacro : CompilerEndIf : Prototype Inventory_Init(*This, owner.s, List names.s(), Array a.l(1), legs.l = 4) : Declare Inventory_Init(*This, owner.s, List names.s(), Array a.l(1), legs.l = 4) : Prototype Inventory_Count(*This) : Declare Inventory_Count(*This) : Prototype Inventory_QBLX_FreeObject(*This) : Declare Inventory_QBLX_FreeObject(*This) : Structure Inventory
  
  
  
  
    List Privat_Inventory_Items.s() : Array Privat_Inventory_Slots.i(10) : Map Privat_Inventory_Prices.d() : Init.Inventory_Init : Privat_Inventory_Count.Inventory_Count : Privat_Inventory_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Inventory_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Inventory_QBLX_NewObject(owner.s, List names.s(), Array a.l(1), legs.l = 4) : Protected *NewObject.Inventory = AllocateMemory(SizeOf(Inventory)) : InitializeStructure(*NewObject, Inventory) : *NewObject\Init=@Inventory_Init() : *NewObject\Privat_Inventory_Count=@Inventory_Count() : *NewObject\QBLX_FreeObject=@Inventory_QBLX_FreeObject() : *NewObject\Init(*NewObject, owner.s,  names.s(),  a.l(), legs.l ) : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure Inventory_Init(*This.Inventory, owner.s, List names.s(), Array a.l(1), legs.l = 4)
      ForEach names()
        AddElement(*This\Privat_Inventory_Items()) : *This\Privat_Inventory_Items() = names()
      Next
    EndProcedure
  
  Procedure Inventory_Count(*This.Inventory)
    ProcedureReturn ListSize(*This\Privat_Inventory_Items())
  EndProcedure
  DisableDebugger : Procedure Inventory_QBLX_FreeObject(*This.Inventory) : ClearStructure(*This, Inventory) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
NewList n.s()
Dim arr.l(1)
*inv.Inventory = Inventory_QBLX_NewObject("me", n(), arr(), 3)
