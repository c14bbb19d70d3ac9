; A shopping cart with exchangeable discount rules (prices in cents)
Structure CartLine
  product$
  cents.i
  quantity.i
EndStructure

Class Discount
  Protect label$ = "no discount"
  Public Abstract.i Off(product$, cents.i, quantity.i)
  Public Method.s Label()
    MethodReturn This\label$
  EndMethod
EndClass

Class PercentOff Extends Discount
  percent.i
  Public Method Init(percent.i)
    This\percent = percent
    This\label$ = Str(percent) + "% off"
  EndMethod
  Public Method.i Off(product$, cents.i, quantity.i)
    MethodReturn cents * quantity * This\percent / 100
  EndMethod
EndClass

Class ThreeForTwo Extends Discount
  product$
  Public Method Init(product$)
    This\product$ = product$
    This\label$ = "3 for 2 on " + product$
  EndMethod
  Public Method.i Off(product$, cents.i, quantity.i)
    If product$ = This\product$
      MethodReturn (quantity / 3) * cents
    EndIf
    MethodReturn 0
  EndMethod
EndClass

Class Cart
  Public List lines.CartLine()
  Public *rule.Discount
  Public Method Add(product$, cents.i, quantity.i = 1)
    AddElement(This\lines())
    This\lines()\product$ = product$
    This\lines()\cents = cents
    This\lines()\quantity = quantity
  EndMethod
  Public Method.i Total()
    Protected sum.i
    ForEach This\lines()
      With This\lines()
        sum + \cents * \quantity
        If This\rule
          sum - This\rule\Off(\product$, \cents, \quantity)
        EndIf
      EndWith
    Next
    MethodReturn sum
  EndMethod
  Public Method.s Receipt()
    Protected label$ = "no rule"
    If This\rule : label$ = This\rule\Label() : EndIf
    MethodReturn label$ + ": " + StrD(This\Total() / 100.0, 2)
  EndMethod
EndClass

Define *cart.Cart = NewObject.Cart()
*cart\Add("apple", 40, 7)
*cart\Add("bread", 250)
*cart\Add("milk", 99, 2)
Debug *cart\Receipt()

Define *tenPercent.PercentOff = NewObject.PercentOff(10)
Define *apples.ThreeForTwo = NewObject.ThreeForTwo("apple")
*cart\rule = *tenPercent
Debug *cart\Receipt()
*cart\rule = *apples
Debug *cart\Receipt()
Debug "saved " + Str(*apples\Off("apple", 40, 7)) + " cents with " + *apples\Label()

*cart = FreeObject : *tenPercent = FreeObject : *apples = FreeObject
