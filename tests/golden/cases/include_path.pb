IncludePath "include_path\sub\"
IncludeFile "a.pbi"
; Constant = #Extra = extra.pbi
IncludeFile #Extra ; named through a constant only
