; Render queue: shapes in a list of class-typed pointers, handed to procedures
EnableExplicit

Class Shape
  Protect x.i : Protect y.i
  Public Method Init(x.i, y.i)
    This\x = x : This\y = y
  EndMethod
  Public Abstract.s Draw()
  Public Method Move(dx.i, dy.i = 0)
    This\x + dx : This\y + dy
  EndMethod
EndClass

Class Dot Extends Shape
  Public Method.s Draw()
    MethodReturn "dot at " + Str(This\x) + "," + Str(This\y)
  EndMethod
EndClass

Class Box Extends Shape
  Protect size.i
  Public Method Init(x.i, y.i, size.i = 1)
    Parent\Init(x, y)
    This\size = size
  EndMethod
  Public Method.s Draw()
    MethodReturn "box " + Str(This\size) + " at " + Str(This\x) + "," + Str(This\y)
  EndMethod
EndClass

NewList *queue.Shape()

Procedure Enqueue(List *queue.Shape(), *s.Shape)
  AddElement(*queue())
  *queue() = *s
EndProcedure

Procedure RenderAll(List *queue.Shape())
  ForEach *queue()
    Debug *queue()\Draw()
  Next
EndProcedure

Procedure ShiftAll(List *items.Shape(), dx.i)
  ForEach *items()
    *items()\Move(dx)
  Next
EndProcedure

Enqueue(*queue(), NewObject.Dot(1, 2))
Enqueue(*queue(), NewObject.Box(0, 0, 3))
Enqueue(*queue(), NewObject.Box(5, 5))
RenderAll(*queue())
ShiftAll(*queue(), 10)
FirstElement(*queue())
*queue()\Move(0, -2)
RenderAll(*queue())
ForEach *queue()
  *queue() = FreeObject
Next
ClearList(*queue())
Debug "queue size " + Str(ListSize(*queue()))
