; 2D vectors with doubles; results printed with two decimals
Class Vector2
  Public x.d
  Public y.d
  Public Method Init(x.d = 0, y.d = 0)
    This\x = x
    This\y = y
  EndMethod
  Public Method.d Length()
    MethodReturn Sqr(This\x * This\x + This\y * This\y)
  EndMethod
  Public Method.d Dot(*other.Vector2)
    MethodReturn This\x * *other\x + This\y * *other\y
  EndMethod
  Public Method Scale(factor.d)
    This\x * factor
    This\y * factor
  EndMethod
  Public Method Normalize()
    Protected length.d = This\Length()
    If length > 0
      This\Scale(1 / length)
    EndIf
  EndMethod
  Public Method.i Plus(*other.Vector2)
    MethodReturn NewObject.Vector2(This\x + *other\x, This\y + *other\y)
  EndMethod
  Public Method.s Text(decimals.i = 2)
    MethodReturn "(" + StrD(This\x, decimals) + ", " + StrD(This\y, decimals) + ")"
  EndMethod
EndClass

Define *a.Vector2 = NewObject.Vector2(3, 4)
Define *b.Vector2 = NewObject.Vector2(-1, 0.5)
Define *sum.Vector2 = *a\Plus(*b)

Debug "a = " + *a\Text() + ", |a| = " + StrD(*a\Length(), 2)
Debug "a . b = " + StrD(*a\Dot(*b), 2)
Debug "a + b = " + *sum\Text(1)
*a\Normalize()
Debug "unit a = " + *a\Text() + ", length " + StrD(*a\Length(), 3)
*b\Scale(4)
Debug "4b = " + *b\Text(0)
Define *zero.Vector2 = NewObject.Vector2()
*zero\Normalize()
Debug "zero stays " + *zero\Text()
With *sum
  \Scale(2)
  Debug "twice the sum: " + \Text() + " of length " + StrD(\Length(), 4)
EndWith

*a = FreeObject : *b = FreeObject : *sum = FreeObject : *zero = FreeObject
