CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : EndMacro : CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = #False : Macro InitializeStructure(a, b) : EndMacro : CompilerEndIf : ; A class private to its module, and two modules with a class of the same name
DeclareModule Inventory
  Declare Count()
EndDeclareModule

Module Inventory
  Prototype Item_Init(*This, name$) : Declare Item_Init(*This, name$) : Prototype Item_QBLX_FreeObject(*This) : Declare Item_QBLX_FreeObject(*This) : Structure Item
     
     name$ : Init.Item_Init : Privat_Item_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Item_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Item_QBLX_NewObject(name$) : Protected *NewObject.Item = AllocateMemory(SizeOf(Item)) : InitializeStructure(*NewObject, Item) : *NewObject\Init=@Item_Init() : *NewObject\QBLX_FreeObject=@Item_QBLX_FreeObject() : *NewObject\Init(*NewObject, name$) : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure Item_Init(*This.Item, name$)
      *This\name$ = name$
    EndProcedure
    DisableDebugger : Procedure Item_QBLX_FreeObject(*This.Item) : ClearStructure(*This, Item) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
  Procedure Count()
    Protected *i.Item = Item_QBLX_NewObject("rope")
    Debug *i\name$
    *i = *i\QBLX_FreeObject(*i)
  EndProcedure
EndModule

DeclareModule Red
  Prototype.s Item_Colour(*This) : Declare.s Item_Colour(*This) : Prototype Item_QBLX_FreeObject(*This) : Declare Item_QBLX_FreeObject(*This) : Declare Item_QBLX_NewObject() : Structure Item
     
     Colour.Item_Colour : Privat_Item_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Item_QBLX_FreeObject : EndStructure : 
EndDeclareModule

Module Red
   
    DisableDebugger : Procedure Item_QBLX_NewObject() : Protected *NewObject.Item = AllocateMemory(SizeOf(Item)) : InitializeStructure(*NewObject, Item) : *NewObject\Colour=@Item_Colour() : *NewObject\QBLX_FreeObject=@Item_QBLX_FreeObject() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure.s Item_Colour(*This.Item)
      ProcedureReturn "red"
    EndProcedure
   DisableDebugger : Procedure Item_QBLX_FreeObject(*This.Item) : ClearStructure(*This, Item) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
EndModule

DeclareModule Blue
  Prototype.s Item_Colour(*This) : Declare.s Item_Colour(*This) : Prototype Item_QBLX_FreeObject(*This) : Declare Item_QBLX_FreeObject(*This) : Declare Item_QBLX_NewObject() : Structure Item
     
     Colour.Item_Colour : Privat_Item_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Item_QBLX_FreeObject : EndStructure : 
EndDeclareModule

Module Blue
   
    DisableDebugger : Procedure Item_QBLX_NewObject() : Protected *NewObject.Item = AllocateMemory(SizeOf(Item)) : InitializeStructure(*NewObject, Item) : *NewObject\Colour=@Item_Colour() : *NewObject\QBLX_FreeObject=@Item_QBLX_FreeObject() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure.s Item_Colour(*This.Item)
      ProcedureReturn "blue"
    EndProcedure
   DisableDebugger : Procedure Item_QBLX_FreeObject(*This.Item) : ClearStructure(*This, Item) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
EndModule

Inventory::Count()
*r.Red::Item = Red::Item_QBLX_NewObject()
*b.Blue::Item = Blue::Item_QBLX_NewObject()
Debug *r\Colour(*r) + " " + *b\Colour(*b)
*r = *r\QBLX_FreeObject(*r)
*b = *b\QBLX_FreeObject(*b)
UseModule Blue
*c.Item = Item_QBLX_NewObject()
Debug *c\Colour(*c)
*c = *c\QBLX_FreeObject(*c)
