; Sensors deliver readings from a fixed table, so the results are known
Class Sensor
  Protect id$
  Protect index.i
  Protect Array readings.f(7)
  Protect count.i
  Public Abstract.f Convert(raw.f)
  Public Abstract.s Unit()
  Public Method Init(id$, values$)
    Protected i, n = CountString(values$, " ") + 1
    This\id$ = id$
    For i = 1 To n
      This\readings(i - 1) = ValF(StringField(values$, i, " "))
    Next
    This\count = n
  EndMethod
  Public Method.f Sample()
    Protected raw.f = This\readings(This\index % This\count)
    This\index + 1
    MethodReturn This\Convert(raw)
  EndMethod
  Public Method.s Report(count.i = 3)
    Protected i, sum.f, value.f, text$
    For i = 1 To count
      value = This\Sample()
      sum + value
      text$ + StrF(value, 1) + " "
    Next
    MethodReturn This\id$ + ": " + text$ + "avg " + StrF(sum / count, 2) + " " + This\Unit()
  EndMethod
EndClass

Class Thermometer Extends Sensor
  Public Method.f Convert(raw.f)   ; raw tenths of a degree
    MethodReturn raw / 10
  EndMethod
  Public Method.s Unit()
    MethodReturn "C"
  EndMethod
EndClass

Class Fahrenheit Extends Thermometer
  Public Method.f Convert(raw.f)
    MethodReturn Parent\Convert(raw) * 9 / 5 + 32
  EndMethod
  Public Method.s Unit()
    MethodReturn "F"
  EndMethod
EndClass

Class Barometer Extends Sensor
  Public Method.f Convert(raw.f)
    MethodReturn raw
  EndMethod
  Public Method.s Unit()
    MethodReturn "hPa"
  EndMethod
EndClass
