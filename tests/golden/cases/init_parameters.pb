Class Inventory
  List Items.s()
  Array Slots.i(10)
  Map Prices.d()
  BeginPublic
    Method Init(owner.s, List names.s(), Array a.l(1), legs.l = 4)
      ForEach names()
        AddElement(This\Items()) : This\Items() = names()
      Next
    EndMethod
  EndPublic
  Method Count()
    MethodReturn ListSize(This\Items())
  EndMethod
EndClass
NewList n.s()
Dim arr.l(1)
*inv.Inventory = NewObject.Inventory("me", n(), arr(), 3)
