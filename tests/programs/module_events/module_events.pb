; An event counter module used by a widget module
DeclareModule Events
  Class Counter
    Private clicks.i
    Public Declare Fire(source$)
    Public Declare.i Total()
  EndClass
EndDeclareModule

Module Events
  Class Counter
    Method Fire(source$)
      This\clicks + 1
      Debug "event from " + source$
    EndMethod

    Method.i Total()
      MethodReturn This\clicks
    EndMethod
  EndClass
EndModule

DeclareModule Widgets
  UseModule Events

  Class Button
    Public label$
    Public *events.Counter
    Public Declare Init(label$, *events.Counter)
    Public Declare Click()
  EndClass

  Declare Demo(*shared.Events::Counter)
EndDeclareModule

Module Widgets
  Class Button
    Method Init(label$, *events.Counter)
      This\label$ = label$
      This\events = *events
    EndMethod

    Method Click()
      This\events\Fire(This\label$)
    EndMethod
  EndClass

  Procedure Demo(*shared.Events::Counter)
    Protected *ok.Button = NewObject.Button("OK", *shared)
    Protected *cancel.Button = NewObject.Button("Cancel", *shared)
    *ok\Click()
    *cancel\Click()
    *ok\Click()
    *ok = FreeObject
    *cancel = FreeObject
  EndProcedure
EndModule

Define *counter.Events::Counter = NewObject.Events::Counter()
Widgets::Demo(*counter)
Define *help.Widgets::Button = NewObject.Widgets::Button("Help", *counter)
*help\Click()
*help\events\Fire("main")
Debug "total " + Str(*counter\Total())
*help = FreeObject
*counter = FreeObject
