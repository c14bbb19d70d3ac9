; Objects kept in list, map and array elements
Class Shape
  Public name$ = "shape"
  Public Method Draw(times.i = 1)
    Debug This\name$
  EndMethod
EndClass
Structure Slot
  *obj.Shape
EndStructure
NewList slots.Slot()
NewMap boxes.Slot()
Dim arr.Slot(3)
NewList *shapes.Shape()
Global Dim *grid.Shape(2, 2)
AddElement(slots()) : slots()\obj = NewObject.Shape()
boxes("k")\obj = NewObject.Shape()
arr(0)\obj = NewObject.Shape()
AddElement(*shapes()) : *shapes() = NewObject.Shape()
ForEach slots()
  slots()\obj\Draw()
Next
boxes("k")\obj\Draw(2)
arr(i + 1)\obj\Draw(Len(boxes("k")\obj\name$))
ForEach *shapes()
  *shapes()\Draw()
Next
*grid(1, 2)\Draw()
With slots()
  \obj\Draw()
EndWith
slots()\obj = FreeObject
boxes("k")\obj = FreeObject
arr(0)\obj = FreeObject
*shapes() = FreeObject
*grid(1, 2) = FreeObject
