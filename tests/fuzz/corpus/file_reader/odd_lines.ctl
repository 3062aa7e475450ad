  Area  Spaced name  
AC spare one
B spare two
FileXYZ ignored
F
fileinfo lower case
FileMenuName mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm
Download
Upload		C:\UP\
Zzz
AreaX
A
Ebb
area second
FileOverride o
FileBarricade b
FileList l
FileAccess a
End Area