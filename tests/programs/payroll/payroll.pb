; Payroll over three levels of employees
EnableExplicit

Class Employee
  Protect name$
  Protect salary.i
  Public Method Init(name$, salary.i)
    This\name$ = name$
    This\salary = salary
  EndMethod
  Public Method.i Pay()
    MethodReturn This\salary
  EndMethod
  Public Method.s Title()
    MethodReturn "employee"
  EndMethod
  Public Method.s Row()
    MethodReturn LSet(This\name$, 8) + LSet(This\Title(), 10) + RSet(Str(This\Pay()), 6)
  EndMethod
  ; only for the classes below, through Parent\
  Method.i Bonus(percent.i)
    MethodReturn This\salary * percent / 100
  EndMethod
EndClass

Class Manager Extends Employee
  Protect List team.i()
  Public Method AddReport(*e.Employee)
    AddElement(This\team()) : This\team() = *e
  EndMethod
  Public Method.s Title()
    MethodReturn "manager"
  EndMethod
  Public Method.i Pay()
    MethodReturn This\salary + Parent\Bonus(5 * ListSize(This\team()))
  EndMethod
  Public Method.i TeamCost()
    Protected cost.i, *e.Employee
    ForEach This\team()
      *e = This\team()
      cost + *e\Pay()
    Next
    MethodReturn cost
  EndMethod
EndClass

Class Director Extends Manager
  Protect shares.i
  Public Method Init(name$, salary.i, shares.i = 10)
    Parent\Init(name$, salary)
    This\shares = shares
  EndMethod
  Public Method.s Title()
    MethodReturn "director"
  EndMethod
  Public Method.i Pay()
    MethodReturn Parent\Pay() + This\shares * 100
  EndMethod
  Public Method.i TeamCost()
    Protected cost.i = Parent\TeamCost(), *e.Manager
    ForEach This\team()
      *e = This\team()
      If *e\Title() = "manager" : cost + *e\TeamCost() : EndIf
    Next
    MethodReturn cost
  EndMethod
EndClass

Define *boss.Director = NewObject.Director("Iris", 9000)
Define *lead.Manager = NewObject.Manager("Omar", 5000)
Define *dev.Employee = NewObject.Employee("Pia", 4000)
Define *tester.Employee = NewObject.Employee("Quin", 3500)
Define *clerk.Employee = NewObject.Employee("Rudi", 2000)
*lead\AddReport(*dev) : *lead\AddReport(*tester)
*boss\AddReport(*lead)
*boss\AddReport(*clerk)

NewList staff.i()
AddElement(staff()) : staff() = *boss
AddElement(staff()) : staff() = *lead
AddElement(staff()) : staff() = *dev
AddElement(staff()) : staff() = *tester
AddElement(staff()) : staff() = *clerk

Define *e.Employee, total.i
ForEach staff()
  *e = staff()
  Debug *e\Row()
  total + *e\Pay()
Next
Debug "payroll " + Str(total)
Debug "team of Omar costs " + Str(*lead\TeamCost())
Debug "team of Iris costs " + Str(*boss\TeamCost())
ForEach staff()
  *e = staff()
  *e = FreeObject
Next
