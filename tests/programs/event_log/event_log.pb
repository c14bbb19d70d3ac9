; A log that keeps more in debug builds, written to through macros
EnableExplicit

Class EventLog
  BeginPublic
    lines.i
    CompilerIf #PB_Compiler_Debugger
      List history.s()
      level.s = "debug"
      Method Keep(text.s)
        AddElement(This\history())
        This\history() = text
      EndMethod
    CompilerElse
      level.s = "release"
    CompilerEndIf
    Method Write(text.s)
      This\lines + 1
      CompilerIf #PB_Compiler_Debugger
        This\Keep(text)
      CompilerEndIf
    EndMethod
    Method.s Summary()
      MethodReturn This\level + " log, " + Str(This\lines) + " lines"
    EndMethod
  EndPublic
EndClass

Class Sensor
  BeginPublic
    name.s
    value.i
    Method Init(name.s, value.i)
      This\name = name
      This\value = value
    EndMethod
    Method.s Reading()
      MethodReturn This\name + "=" + Str(This\value)
    EndMethod
  EndPublic
EndClass

; the object goes first, as the method expects
Macro LogLine(logger, text)
  logger\Write(text)
EndMacro

; the class of "source" is not needed: Reading() is a method of Sensor only
Macro LogReading(logger, source)
  LogLine(logger, source\Reading())
EndMacro

; a call that passes the object itself stays as written
Macro LogTwice(logger, text) : logger\Write(logger, text) : logger\Write(text) : EndMacro

Define *log.EventLog = NewObject.EventLog()
Define *t.Sensor = NewObject.Sensor("temp", 21)
Define *h.Sensor = NewObject.Sensor("hum", 40)
LogLine(*log, "start")
LogReading(*log, *t)
LogReading(*log, *h)
LogTwice(*log, "stop")
Debug *log\Summary()
CompilerIf #PB_Compiler_Debugger
  ForEach *log\history()
    Debug "  " + *log\history()
  Next
CompilerEndIf
*h = FreeObject
*t = FreeObject
*log = FreeObject
