% The system control file of a small test board laid out as a Unix board
% keeps it: the control files in etc/, the areas' paths relative to the
% board's directory.

Include etc/colours.ctl
Include etc/msgarea.ctl
Include etc/filearea.ctl
