; One log for the whole program
Singleton Class Logger
  Public List lines$()
  Private prefix$
  Private counter.i

  Public Method Init(prefix$ = "log")
    This\prefix$ = prefix$
    Debug "logger started: " + prefix$
  EndMethod

  Public Method Add(text$)
    This\counter + 1
    AddElement(This\lines$())
    This\lines$() = This\prefix$ + "#" + Str(This\counter) + " " + text$
  EndMethod

  Public Method.i Count()
    MethodReturn This\counter
  EndMethod

  Public Method Dump()
    ForEach This\lines$()
      Debug This\lines$()
    Next
  EndMethod
EndClass

Global *log.Logger = NewObject.Logger("app")
