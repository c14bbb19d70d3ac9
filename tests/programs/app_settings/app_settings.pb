; Application settings: objects shared with procedures through Global, Shared and Static
EnableExplicit

Class Settings
  Map values.s()
  Public Method Put(key$, value$)
    This\values(key$) = value$
  EndMethod
  Public Method.s Get(key$, fallback$ = "")
    If FindMapElement(This\values(), key$)
      MethodReturn This\values(key$)
    EndIf
    MethodReturn fallback$
  EndMethod
EndClass

Class Log
  Protect lines.i
  Public Method Write(text$)
    This\lines + 1
    Debug "[" + Str(This\lines) + "] " + text$
  EndMethod
EndClass

Class Counter
  Protect n.i
  Public Method.i Next()
    This\n + 1
    MethodReturn This\n
  EndMethod
EndClass

Global *log.Log = NewObject.Log()
Define *settings.Settings = NewObject.Settings()

Procedure Configure()
  Shared *settings
  *settings\Put("theme", "dark")
  *settings\Put("lang", "en")
  *log\Write("configured")
EndProcedure

Procedure.i NextTicket()
  Static *tickets.Counter
  If *tickets = 0
    *tickets = NewObject.Counter()
    *log\Write("ticket counter made")
  EndIf
  ProcedureReturn *tickets\Next()
EndProcedure

Procedure Report()
  SHARED *settings
  protected *local.Log = NewObject.Log()
  *local\Write("theme " + *settings\Get("theme"))
  *local\Write("font " + *settings\Get("font", "mono"))
  *local = FreeObject
EndProcedure

Configure()
Debug NextTicket()
Debug NextTicket()
Report()
*log\Write("lang " + *settings\Get("lang"))
*settings = FreeObject
*log = FreeObject
