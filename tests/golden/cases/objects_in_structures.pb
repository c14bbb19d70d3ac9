; Objects kept in the fields of plain structures
Class Lamp
  Public watts.i = 40
  Public Method.i Power(hours.i = 1)
    MethodReturn This\watts * hours
  EndMethod
EndClass
Structure Socket
  *lamp.Lamp
  label.s
EndStructure
Structure Room Extends Socket
  corner.Socket
  Array spare.Socket(2)
EndStructure
Define desk.Socket
desk\lamp = NewObject.Lamp()
Debug desk\lamp\Power() + desk\lamp\Power(3)
Define *plug.Socket = @desk
Debug *plug \ lamp \ Power()
Define hall.Room
hall\lamp = NewObject.Lamp()
hall\corner\lamp = NewObject.Lamp()
Debug hall\lamp\Power() : Debug hall\corner\lamp\Power(2)
hall\spare(1)\lamp = NewObject.Lamp()
Debug hall\spare(1)\lamp\Power()
Debug desk\label + Str(desk\lamp\watts)
desk\lamp\Unknown()
hall\spare(1)\lamp = FreeObject
hall\corner\lamp.Lamp = FreeObject
  *plug\lamp = FreeObject
x = 1 : hall\lamp = FreeObject
