; One encoder class, its way of encoding chosen when the program is built
EnableExplicit

Enumeration
  #CodecPlain
  #CodecCaesar
  #CodecHex
EndEnumeration
#Codec = #CodecCaesar

Class Encoder
  BeginPublic
    CompilerSelect #Codec
      CompilerCase #CodecCaesar
        Method.s Encode(text.s)
          Protected result.s, i.i
          For i = 1 To Len(text)
            result + Chr(Asc(Mid(text, i, 1)) + This\shift)
          Next
          MethodReturn result
        EndMethod
        shift.i = 3
        Method.s Kind()
          MethodReturn "caesar +" + Str(This\shift)
        EndMethod
      CompilerCase #CodecHex
        Method.s Encode(text.s)
          Protected result.s, i.i
          For i = 1 To Len(text)
            result + Hex(Asc(Mid(text, i, 1)))
          Next
          MethodReturn result
        EndMethod
        Method.s Kind()
          MethodReturn "hex"
        EndMethod
      CompilerDefault
        Method.s Encode(text.s)
          MethodReturn text
        EndMethod
        Method.s Kind()
          MethodReturn "plain"
        EndMethod
    CompilerEndSelect
    encoded.i
    Method.s Run(text.s)
      This\encoded + 1
      MethodReturn This\Kind() + ": " + This\Encode(text)
    EndMethod
    Method Release()
      Debug Str(This\encoded) + " texts encoded"
    EndMethod
  EndPublic
EndClass

Define *e.Encoder = NewObject.Encoder()
Debug *e\Run("abc")
Debug *e\Run("HAL")
CompilerIf #Codec = #CodecCaesar
  *e\shift = 1
  Debug *e\Run("HAL")
CompilerEndIf
*e = FreeObject
