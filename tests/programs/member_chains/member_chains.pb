; A company: each department has a boss, each person an address
Class Address
  Public street$
  Public city$
  Public Method Init(street$, city$)
    This\street$ = street$ : This\city$ = city$
  EndMethod
  Public Method.s Label()
    MethodReturn This\street$ + ", " + This\city$
  EndMethod
EndClass

Class Person
  Public name$
  Public *home.Address
  Public Method Init(name$, street$, city$)
    This\name$ = name$
    This\home = NewObject.Address(street$, city$)
  EndMethod
  Public Method Release()
    This\home = FreeObject
  EndMethod
  Public Method.s Greeting()
    MethodReturn "Hi, I am " + This\name$
  EndMethod
EndClass

Class Department
  Public title$
  Public *boss.Person
  Public *parent.Department
  Public Method Init(title$, *parent.Department = 0)
    This\title$ = title$
    This\parent = *parent
  EndMethod
  Public Method Hire(name$, street$, city$)
    This\boss = NewObject.Person(name$, street$, city$)
  EndMethod
  Public Method.s Path()
    If This\parent
      MethodReturn This\parent\Path() + " / " + This\title$
    EndIf
    MethodReturn This\title$
  EndMethod
  Public Method Release()
    If This\boss : This\boss = FreeObject : EndIf
  EndMethod
EndClass

Define *company.Department = NewObject.Department("Acme")
Define *sales.Department = NewObject.Department("Sales", *company)
Define *export.Department = NewObject.Department("Export", *sales)

*company\Hire("Ada", "1 Main St", "Springfield")
*sales\Hire("Bert", "5 Elm Rd", "Shelbyville")
*export\Hire("Cleo", "9 Dock Ln", "Ogdenville")

Debug *export\Path()
Debug *export\boss\Greeting()
Debug *export\parent\boss\home\Label()
Debug *export\parent\parent\boss\Greeting() + " from " + *export\parent\parent\boss\home\city$
*export\parent\boss\home\Init("7 Oak Ave", "Capital City")
Debug *sales\boss\home\Label()
Debug Len(*company\boss\home\Label())

With *export\boss
  Debug \name$ + " lives at " + \home\Label()
  Debug Str(Len(\home\Label())) + " characters: " + UCase(\home\Label())
EndWith

*export = FreeObject : *sales = FreeObject : *company = FreeObject
