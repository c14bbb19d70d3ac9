Class Base
  Public Abstract Area()
EndClass
Class Leaf Extends Base
  Public Method Grow()
    Parent\Shrink(1, 2)
    Parent\Area()
  EndMethod
EndClass
Class Orphan
  Public Method Init(x.i)
    Parent\Init(x)
  EndMethod
EndClass
*b.Base = NewObject.Base()
*l.Leaf = NewObject.Leaf()
*x = NewObject.Missing(1)
*y = NewObject Leaf
*z = NewObject.
Debug NewObject.base()
