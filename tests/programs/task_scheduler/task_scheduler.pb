; Tasks run by priority (higher first); equal priorities in arrival order
Define taskCount.i = 0

Class Task
  Public title$
  Public priority.i
  Public Prototype Action(title$)
  Public Method Init(title$, priority.i = 5)
    Shared taskCount
    This\title$ = title$
    This\priority = priority
    taskCount + 1
  EndMethod
  Public Method Execute()
    If This\Action
      This\Action(This\title$)
    Else
      Debug "(nothing to do for " + This\title$ + ")"
    EndIf
  EndMethod
EndClass

Class Scheduler
  Private List queue.i()
  Public Method Submit(*t.Task)
    Protected *other.Task
    ForEach This\queue()
      *other = This\queue()
      If *t\priority > *other\priority
        InsertElement(This\queue())
        This\queue() = *t
        MethodReturn
      EndIf
    Next
    LastElement(This\queue())
    AddElement(This\queue())
    This\queue() = *t
  EndMethod
  Public Method.i Pending()
    MethodReturn ListSize(This\queue())
  EndMethod
  Public Method RunAll()
    Protected *t.Task
    While FirstElement(This\queue())
      *t = This\queue()
      DeleteElement(This\queue())
      Debug "[" + Str(*t\priority) + "] " + *t\title$
      *t\Execute()
      *t = FreeObject
    Wend
  EndMethod
EndClass

Procedure Shout(title$)
  Debug "  " + UCase(title$) + "!"
EndProcedure

Procedure Whisper(title$)
  Debug "  " + LCase(title$) + "..."
EndProcedure

Define *s.Scheduler = NewObject.Scheduler()
Define *t.Task
*t = NewObject.Task("Backup") : *t\Action = @Whisper() : *s\Submit(*t)
*t = NewObject.Task("Fire alarm", 9) : *t\Action = @Shout() : *s\Submit(*t)
*s\Submit(NewObject.Task("Coffee", 5))
*t = NewObject.Task("Deploy", 7) : *t\Action = @Shout() : *s\Submit(*t)
*s\Submit(NewObject.Task("Tidy up", 1))
Debug Str(*s\Pending()) + " pending of " + Str(taskCount) + " made"
*s\RunAll()
Debug Str(*s\Pending()) + " pending"
*s = FreeObject
