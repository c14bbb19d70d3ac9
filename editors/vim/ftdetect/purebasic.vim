" PureBasic sources and include files, with or without the classes of
" Quorbelix.
autocmd BufRead,BufNewFile *.pb,*.pbi setfiletype purebasic
