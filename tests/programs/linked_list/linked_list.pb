; A singly linked list of integers, written by hand
EnableExplicit

Class Node
  Public value.i
  Public *next.Node
  Public Method Init(value.i)
    This\value = value
  EndMethod
  Public Method.i Get()
    MethodReturn This\value
  EndMethod
EndClass

Class IntList
  Public *head.Node
  Private count.i

  Public Method Push(value.i) ; adds at the front
    Protected *n.Node = NewObject.Node(value)
    *n\next = This\head
    This\head = *n
    This\count + 1
  EndMethod

  Public Method Append(value.i)
    Protected *n.Node = NewObject.Node(value), *last.Node
    If This\head = 0
      This\head = *n
    Else
      *last = This\head
      While *last\next
        *last = *last\next
      Wend
      *last\next = *n
    EndIf
    This\count + 1
  EndMethod

  Public Method.i Length()
    MethodReturn This\count
  EndMethod

  Public Method.s Join(separator$ = ", ")
    Protected result$, *n.Node = This\head
    While *n
      If result$ <> "" : result$ + separator$ : EndIf
      result$ + Str(*n\Get())
      *n = *n\next
    Wend
    MethodReturn result$
  EndMethod

  Public Method Reverse()
    Protected *previous.Node = 0, *current.Node = This\head, *following.Node
    While *current
      *following = *current\next
      *current\next = *previous
      *previous = *current
      *current = *following
    Wend
    This\head = *previous
  EndMethod

  Public Method.i Sum()
    Protected total.i, *n.Node = This\head
    While *n : total + *n\value : *n = *n\next : Wend
    MethodReturn total
  EndMethod

  Public Method Release()
    Protected *n.Node = This\head, *following.Node
    While *n
      *following = *n\next
      *n = FreeObject
      *n = *following
    Wend
    Debug "list released"
  EndMethod
EndClass

Define *list.IntList = NewObject.IntList()
*list\Append(2) : *list\Append(3) : *list\Push(1)
*list\Append(4)
Debug *list\Join()
Debug *list\Join(" -> ")
Debug "count " + Str(*list\Length()) + ", sum " + Str(*list\Sum())
Debug "second: " + Str(*list\head\next\Get())
Debug "third: " + Str(*list\head\next\next\value)
*list\Reverse()
Debug *list\Join("")
*list\head\next\value = 30
Debug *list\Join()
*list = FreeObject
Debug "list pointer: " + Str(*list)
