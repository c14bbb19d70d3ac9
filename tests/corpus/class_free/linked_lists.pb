; A doubly linked list by hand, with pointers to structures all the way down.
EnableExplicit

Structure Node
  *next.Node
  *prev.Node
  value.i
  label$
EndStructure

Structure LinkedList
  *first.Node
  *last.Node
  count.i
EndStructure

Procedure.i NewNode(value.i, label$ = "")
  Protected *n.Node = AllocateMemory(SizeOf(Node))
  If *n
    *n\value = value
    *n\label$ = label$
  EndIf
  ProcedureReturn *n
EndProcedure

Procedure Append(*list.LinkedList, *n.Node)
  If *list\last
    *list\last\next = *n
    *n\prev = *list\last
  Else
    *list\first = *n
  EndIf
  *list\last = *n
  *list\count + 1
EndProcedure

Procedure.i Sum(*list.LinkedList)
  Protected total.i, *n.Node = *list\first
  While *n
    total + *n\value
    *n = *n\next
  Wend
  ProcedureReturn total
EndProcedure

Procedure Reverse(*list.LinkedList)
  Protected *n.Node = *list\first, *swap.Node
  While *n
    *swap = *n\next
    *n\next = *n\prev
    *n\prev = *swap
    *n = *swap
  Wend
  *swap = *list\first : *list\first = *list\last : *list\last = *swap
EndProcedure

Procedure FreeList(*list.LinkedList)
  Protected *n.Node = *list\first, *following.Node
  While *n
    *following = *n\next
    FreeMemory(*n)
    *n = *following
  Wend
  *list\first = 0 : *list\last = 0 : *list\count = 0
EndProcedure

Define numbers.LinkedList
Define i.i
For i = 1 To 10
  Append(@numbers, NewNode(i, "item\" + Str(i)))   ; the label holds a backslash
Next
Debug "Sum: " + Str(Sum(@numbers))
Reverse(@numbers)
Debug "First after reversing: " + Str(numbers\first\value) + " / " + numbers\first\label$
Debug numbers\first\next\next\value
With numbers
  Debug \count
  Debug \first\value + \last\value
EndWith
FreeList(@numbers)

; A path like C:\Temp\lists\ in a comment, and in strings:
Define path$ = "C:\Temp\lists\"
Define escaped$ = ~"tab\there, quote \" and backslash \\ end"
Debug path$ + escaped$ + "\*c\Grwo(2)"
