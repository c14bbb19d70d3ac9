; Observers: a stock tells everyone who watches it about new prices
Class Observer
  Public Abstract Notify(symbol$, cents.i)
EndClass

Class Stock
  Public symbol$
  Private cents.i
  Private List watchers.i()
  Public Method Init(symbol$, cents.i)
    This\symbol$ = symbol$ : This\cents = cents
  EndMethod
  Public Method Watch(*o.Observer)
    AddElement(This\watchers()) : This\watchers() = *o
  EndMethod
  Public Method Unwatch(*o.Observer)
    ForEach This\watchers()
      If This\watchers() = *o : DeleteElement(This\watchers()) : EndIf
    Next
  EndMethod
  Public Method SetPrice(cents.i)
    Protected *o.Observer
    If cents = This\cents : MethodReturn : EndIf
    This\cents = cents
    ForEach This\watchers()
      *o = This\watchers()
      *o\Notify(This\symbol$, cents)
    Next
  EndMethod
EndClass

Procedure.s Money(cents.i)
  ProcedureReturn Str(cents / 100) + "." + RSet(Str(cents % 100), 2, "0")
EndProcedure

Class Ticker Extends Observer
  Public Method Notify(symbol$, cents.i)
    Debug "ticker: " + symbol$ + " " + Money(cents)
  EndMethod
EndClass

Class Alarm Extends Observer
  limit.i
  Public hits.i
  Public Method Init(limit.i)
    This\limit = limit
  EndMethod
  Public Method Notify(symbol$, cents.i)
    If cents < This\limit
      This\hits + 1
      Debug "ALARM " + symbol$ + " below " + Money(This\limit)
    EndIf
  EndMethod
EndClass

Define *acme.Stock = NewObject.Stock("ACME", 1250)
Define *ticker.Ticker = NewObject.Ticker()
Define *alarm.Alarm = NewObject.Alarm(1000)

*acme\Watch(*ticker)
*acme\Watch(*alarm)
*acme\SetPrice(1305)
*acme\SetPrice(1305)
*acme\SetPrice(999)
*acme\Unwatch(*ticker)
*acme\SetPrice(850)
*acme\SetPrice(1100)
Debug "alarms: " + Str(*alarm\hits)

*acme = FreeObject : *ticker = FreeObject : *alarm = FreeObject
