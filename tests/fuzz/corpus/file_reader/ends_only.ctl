E
e
End Area

 
Ex