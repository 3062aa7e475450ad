f% files

FileArea 1
	ACS	Demoted
	Desc	New Files
        Download        File\NewUp\
	Type CD
	Override FILE Upload Extra
End FileArea
