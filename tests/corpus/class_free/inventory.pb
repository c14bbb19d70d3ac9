; An inventory kept in lists and maps, saved as text with escaped paths.
EnableExplicit

Structure Item
  name.s
  amount.i
  price.d
  List tags.s()
  Map extra.s()
EndStructure

Global NewList items.Item()
Global NewMap byName.i()
Global Dim totals.d(4)

Macro AddTag(entry, tag)
  AddElement(entry\tags()) : entry\tags() = tag
EndMacro

Procedure AddItem(name.s, amount.i, price.d)
  AddElement(items())
  items()\name = name
  items()\amount = amount
  items()\price = price
  AddTag(items(), "new")
  items()\extra("folder") = "D:\Stock\" + name + "\"
  byName(name) = ListIndex(items())
EndProcedure

Procedure.d Value(*entry.Item)
  ProcedureReturn *entry\amount * *entry\price
EndProcedure

Procedure Save(file.s)
  Protected out = CreateFile(#PB_Any, file)
  If out = 0 : ProcedureReturn : EndIf
  ForEach items()
    With items()
      WriteStringN(out, \name + ~"\t" + Str(\amount) + ~"\t" + StrD(\price, 2) + "\" + \extra("folder"))
      ForEach \tags()
        WriteStringN(out, "  #" + \tags())
      Next
    EndWith
  Next
  CloseFile(out)
EndProcedure

AddItem("bolts", 120, 0.05)
AddItem("nuts", 300, 0.02)
AddItem("washers", 80, 0.01)

Define total.d, *entry.Item
ForEach items()
  *entry = @items()
  total + Value(*entry)
  totals(0) + *entry\amount
  If FindMapElement(*entry\extra(), "folder")
    Debug *entry\extra()
  EndIf
Next
Debug "Total value: " + StrD(total, 2)
Debug "Index of nuts: " + Str(byName("nuts"))
Save(GetTemporaryDirectory() + "inventory\list.txt") ; "\This\count" is only text
; *c\count = 5 in a comment, This\Grwo() too
CompilerIf #PB_Compiler_OS = #PB_OS_Windows
  Debug "Saved to " + GetTemporaryDirectory() + "inventory\"
CompilerElse
  Debug "Saved to /tmp/inventory/"
CompilerEndIf
