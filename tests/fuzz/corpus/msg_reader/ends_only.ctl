End Area
EN
EM
en

   
E
End
