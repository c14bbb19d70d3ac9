Class Node
  Public *next.Node
  Public Value.i
  Public Method Draw()
  EndMethod
EndClass
Class Tree
  Public *root.Node
  Public Array *kids.Node(4)
EndClass
*t.Tree = NewObject.Tree()
*t\root\Draw()
*t\root\next\next\Draw()
*t\root\Value = 1
Dim *list.Node(3)
*list(1)\Draw()
*t\root\next = FreeObject
*list(2) = FreeObject
*c. Node = FreeObject
