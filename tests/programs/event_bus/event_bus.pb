; Event bus: subscribers kept in a list attribute, each holding its handler object
EnableExplicit

Class Handler
  Protect name$
  Public Method Init(name$)
    This\name$ = name$
  EndMethod
  Public Method Handle(topic$, value.i)
    Debug This\name$ + " got " + topic$ + "=" + Str(value)
  EndMethod
EndClass

Class Doubler Extends Handler
  Public Method Handle(topic$, value.i)
    Parent\Handle(topic$, value * 2)
  EndMethod
EndClass

Structure Subscription
  topic$
  *handler.Handler
EndStructure

Class Bus
  List subs.Subscription()
  Map counts.i()
  Public Method Subscribe(topic$, *h.Handler)
    AddElement(This\subs())
    This\subs()\topic$ = topic$
    This\subs()\handler = *h
  EndMethod
  Public Method Publish(topic$, value.i)
    ForEach This\subs()
      If This\subs()\topic$ = topic$
        This\subs()\handler\Handle(topic$, value)
        This\counts(topic$) + 1
      EndIf
    Next
  EndMethod
  Public Method.i Delivered(topic$)
    MethodReturn This\counts(topic$)
  EndMethod
  Public Method Release()
    ForEach This\subs()
      This\subs()\handler = FreeObject
    Next
    Debug "bus closed"
  EndMethod
EndClass

Define *bus.Bus = NewObject.Bus()
*bus\Subscribe("temp", NewObject.Handler("logger"))
*bus\Subscribe("temp", NewObject.Doubler("scaler"))
*bus\Subscribe("door", NewObject.Handler("alarm"))
*bus\Publish("temp", 21)
*bus\Publish("door", 1)
*bus\Publish("wind", 7)
Debug "temp delivered " + Str(*bus\Delivered("temp"))
*bus = FreeObject
