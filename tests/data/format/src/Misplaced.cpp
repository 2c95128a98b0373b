// Laid out against the project style on purpose.
int  Twice( int x ){return x*2;}
