XIncludeFile "Plugin.pbi"

Class Reverse Extends Plugin
  BeginPublic
    Method.s Name()
      MethodReturn "reverse"
    EndMethod
    Method.s Apply(text.s)
      Protected result.s, i.i
      For i = Len(text) To 1 Step -1
        result + Mid(text, i, 1)
      Next
      MethodReturn result
    EndMethod
  EndPublic
EndClass
