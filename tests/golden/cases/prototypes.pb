Prototype.i CompareFunc(a.i, b.i)
Class Sorter
  Public Prototype.i Compare(a.i, b.i)
  BeginProtect
    Depth.i
    *Next.Sorter
  EndProtect
  Public Method Sort(*list.Sorter)
    If This\Compare(1, 2) > 0
      This\Depth + 1
    EndIf
  EndMethod
EndClass
*s.Sorter = NewObject.Sorter()
*s\Compare = @MyCompare()
Debug *s\Compare(3, 4)
*s\Sort(*s)
Class C
  Array a.l
  Prototype P(List l.s())
  Method M()
  EndMethod
EndClass
