CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : EndMacro : CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = #False : Macro InitializeStructure(a, b) : EndMacro : CompilerEndIf : ; Objects kept in list, map and array elements
Prototype Shape_Draw(*This, times.i = 1) : Declare Shape_Draw(*This, times.i = 1) : Prototype Shape_QBLX_FreeObject(*This) : Declare Shape_QBLX_FreeObject(*This) : Structure Shape
   
   name$ : Draw.Shape_Draw : Privat_Shape_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Shape_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Shape_QBLX_NewObject() : Protected *NewObject.Shape = AllocateMemory(SizeOf(Shape)) : InitializeStructure(*NewObject, Shape) : *NewObject\name$="shape" : *NewObject\Draw=@Shape_Draw() : *NewObject\QBLX_FreeObject=@Shape_QBLX_FreeObject() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure Shape_Draw(*This.Shape, times.i = 1)
    Debug *This\name$
  EndProcedure
  DisableDebugger : Procedure Shape_QBLX_FreeObject(*This.Shape) : ClearStructure(*This, Shape) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
Structure Slot
  *obj.Shape
EndStructure
NewList slots.Slot()
NewMap boxes.Slot()
Dim arr.Slot(3)
NewList *shapes.Shape()
Global Dim *grid.Shape(2, 2)
AddElement(slots()) : slots()\obj = Shape_QBLX_NewObject()
boxes("k")\obj = Shape_QBLX_NewObject()
arr(0)\obj = Shape_QBLX_NewObject()
AddElement(*shapes()) : *shapes() = Shape_QBLX_NewObject()
ForEach slots()
  slots()\obj\Draw(slots()\obj)
Next
boxes("k")\obj\Draw(boxes("k")\obj, 2)
arr(i + 1)\obj\Draw(arr(i+1)\obj, Len(boxes("k")\obj\name$))
ForEach *shapes()
  *shapes()\Draw(*shapes())
Next
*grid(1, 2)\Draw(*grid(1,2))
With slots()
  \obj\Draw(slots()\obj)
EndWith
slots()\obj = slots()\obj\QBLX_FreeObject(slots()\obj)
boxes("k")\obj = boxes("k")\obj\QBLX_FreeObject(boxes("k")\obj)
arr(0)\obj = arr(0)\obj\QBLX_FreeObject(arr(0)\obj)
*shapes() = *shapes()\QBLX_FreeObject(*shapes())
*grid(1, 2) = *grid(1, 2)\QBLX_FreeObject(*grid(1,2))
