Class Shape
  Public Method Draw()
  EndMethod
EndClass
Global *g.Shape = NewObject.Shape()
Define *local.Shape = NewObject.Shape()
