; Objects reached through the list and map attributes of a class
Class Handler
  Public Method Handle(e.i)
    Debug e
  EndMethod
EndClass
Structure Subscription
  *handler.Handler
  topic$
EndStructure
Class Bus
  List subs.Subscription()
  Map byTopic.Subscription()
  Public Method Add(topic$)
    AddElement(This\subs())
    This\subs()\topic$ = topic$
    This\subs()\handler = NewObject.Handler()
    This\byTopic(topic$)\handler = This\subs()\handler
  EndMethod
  Public Method Publish(e.i)
    ForEach This\subs()
      This\subs()\handler\Handle(e)
    Next
    This\byTopic("news")\handler\Handle(e + 1)
  EndMethod
  Public Method Release()
    ForEach This\subs()
      This\subs()\handler = FreeObject
    Next
  EndMethod
EndClass
