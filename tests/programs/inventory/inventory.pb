; A backpack with a weight limit
Structure Item
  name$
  weight.f
  count.i
EndStructure

Class Inventory
  Public List items.Item()
  Public capacity.f = 20.0

  Public Method.i Add(name$, weight.f, count.i = 1)
    If This\TotalWeight() + weight * count > This\capacity
      Debug "too heavy: " + name$
      MethodReturn #False
    EndIf
    ForEach This\items()
      If This\items()\name$ = name$
        This\items()\count + count
        MethodReturn #True
      EndIf
    Next
    AddElement(This\items())
    This\items()\name$ = name$
    This\items()\weight = weight
    This\items()\count = count
    MethodReturn #True
  EndMethod

  Public Method.f TotalWeight()
    Protected total.f
    ForEach This\items()
      total + This\items()\weight * This\items()\count
    Next
    MethodReturn total
  EndMethod

  Public Method.i Take(name$, count.i = 1)
    ForEach This\items()
      If LCase(This\items()\name$) = LCase(name$)
        If This\items()\count < count : MethodReturn #False : EndIf
        This\items()\count - count
        If This\items()\count = 0 : DeleteElement(This\items()) : EndIf
        MethodReturn #True
      EndIf
    Next
    MethodReturn #False
  EndMethod

  Public Method Report()
    ForEach This\items()
      With This\items()
        Debug \name$ + " x" + Str(\count) + " (" + StrF(\weight * \count, 1) + ")"
      EndWith
    Next
    Debug "total " + StrF(This\TotalWeight(), 2) + " of " + StrF(This\capacity, 0)
  EndMethod
EndClass

Define *bag.Inventory = NewObject.Inventory()
*bag\Add("rope", 2.5)
*bag\Add("apple", 0.5, 4)
*bag\Add("apple", 0.5, 2)
*bag\Add("anvil", 50)
*bag\Add("lamp", 1.5)
*bag\Report()
If *bag\Take("APPLE", 5) : Debug "ate five apples" : EndIf
If Not *bag\Take("rope", 2) : Debug "only one rope" : EndIf
*bag\Take("lamp")
*bag\Report()
Debug Str(ListSize(*bag\items())) + " kinds"
*bag = FreeObject
