; A protected method of the parent called through Parent\ inside With This
Class Base
  Protect Method.i Count(n.i)
    MethodReturn n + 1
  EndMethod
EndClass

Class Child Extends Base
  Protect total.i
  Public Method Run()
    With This
      \total = Parent\Count(2)
      Debug \total
    EndWith
  EndMethod
EndClass

*c.Child = NewObject.Child()
*c\Run()
*c = FreeObject
