Class Shape
  Public Abstract.d Area()
  Method Describe()
    Debug 1
  EndMethod
EndClass
Class Circle Extends Shape
  radius.d = 1.5
  Public Method.d Area()
    MethodReturn 3.14 * This\radius * This\radius
  EndMethod
  Public Method Grow(f.d)
    This\radius = This\radius * f
    Parent\Describe()
  EndMethod
EndClass
*c.Circle = NewObject.Circle()
Debug *c\Area()
*c\Grow(2)
*c = FreeObject
