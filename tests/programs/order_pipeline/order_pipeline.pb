; Order pipeline: procedures that take and return objects, order lines in structures
EnableExplicit

Class Product
  Protect name$
  Protect cents.i
  Public Method Init(name$, cents.i)
    This\name$ = name$ : This\cents = cents
  EndMethod
  Public Method.s Name()
    MethodReturn This\name$
  EndMethod
  Public Method.i Price(quantity.i = 1)
    MethodReturn This\cents * quantity
  EndMethod
EndClass

Structure OrderLine
  *product.Product
  quantity.i
EndStructure

Structure Order
  id.i
  List lines.OrderLine()
EndStructure

Procedure.i MakeProduct(name$, cents.i)
  ProcedureReturn NewObject.Product(name$, cents)
EndProcedure

Procedure AddLine(*order.Order, *p.Product, quantity.i)
  AddElement(*order\lines())
  *order\lines()\product = *p
  *order\lines()\quantity = quantity
EndProcedure

Procedure.i OrderTotal(*order.Order)
  Protected sum.i
  ForEach *order\lines()
    sum + *order\lines()\product\Price(*order\lines()\quantity)
  Next
  ProcedureReturn sum
EndProcedure

Procedure PrintOrder(*order.Order)
  Debug "order " + Str(*order\id)
  ForEach *order\lines()
    With *order\lines()
      Debug "  " + Str(\quantity) + " x " + \product\Name() + " = " + Str(\product\Price(\quantity))
    EndWith
  Next
  Debug "  total " + Str(OrderTotal(*order))
EndProcedure

Define *tea.Product = MakeProduct("tea", 250)
Define *cake.Product = MakeProduct("cake", 400)
Define order.Order
order\id = 7
AddLine(@order, *tea, 2)
AddLine(@order, *cake, 1)
PrintOrder(@order)
FirstElement(order\lines())
Debug "first line costs " + Str(order\lines()\product\Price(order\lines()\quantity))
Debug "single cake " + Str(order\lines()\product\Price() + 0)
*tea = FreeObject
*cake = FreeObject
